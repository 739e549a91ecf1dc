#include "SoxEffects.h"

#include "BatchRunState.h"

#include <cstdlib>

// name, usage, flags, getopts, start, flow, drain, stop, kill, priv_size
const sox_effect_handler_t g_InputEffectHandler = {
    "input", NULL, SOX_EFF_MCHAN, NULL, NULL, NULL, InputEffectDrain, NULL, NULL, 0};
const sox_effect_handler_t g_OutputEffectHandler = {
    "output", NULL, SOX_EFF_MCHAN, NULL, NULL, OutputEffectFlow, NULL, NULL, NULL, 0};

int InputEffectDrain(sox_effect_t* pEffect, sox_sample_t* pOut, size_t* pnOut)
{
    const unsigned nChannels = pEffect->out_signal.channels;
    size_t nWant = *pnOut;
    if (nChannels > 0) nWant -= nWant % nChannels;
    while (g_pConvProg->m_bRunning) {
        // Full buffers while decoding runs; what is left once it has ended.
        if (g_pDecodeRing->GetReadable(0) >= nWant || !g_pCurTask->m_bDecoding) {
            // Taken again after the flag: the decoder's last samples are visible now.
            size_t n = g_pDecodeRing->Read(pOut, uint32_t(nWant), 0);
            *pnOut = n;
            return n > 0 ? SOX_SUCCESS : SOX_EOF;
        }
        Sleep(1);
    }
    *pnOut = 0;
    return SOX_EOF;
}

int OutputEffectFlow(sox_effect_t*, const sox_sample_t* pIn, sox_sample_t*, size_t* pnIn, size_t* pnOut)
{
    while (g_pConvProg->m_bRunning) {
        if (g_pEncodeRing->GetFree() >= *pnIn) {
            if (g_pEncodeRing->Write(pIn, uint32_t(*pnIn)) != *pnIn) return SOX_EOF;
            *pnOut = 0;
            return SOX_SUCCESS;
        }
        Sleep(1);
    }
    return SOX_EOF;
}

void DiscardEffect(sox_effect_t* pEffect)
{
    pEffect->handler.kill(pEffect);
    std::free(pEffect->priv);
    std::free(pEffect);
}
