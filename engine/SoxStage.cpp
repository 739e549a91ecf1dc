// The SoX stage, on a thread of its own: converts channels and frequency and
// applies the 7000 Hz low-pass and 100 Hz high-pass filters. Two effects of
// ours feed the chain from the decode ring and hand its output to the encode
// ring.
#include "ConversionTask.h"

#include "BatchRunState.h"
#include "SoxEffects.h"
#include "StageLogAndThreads.h"

#include <sox.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int LOWPASS_HZ = 7000;
constexpr int HIGHPASS_HZ = 100;

// Thrown when SoX refuses a step of building the chain.
struct SoxRefused {};

// Adds an effect with at most one numeric option; the chain keeps its own copy.
void AddEffect(sox_effects_chain_t* pChain, sox_effect_t* pEffect, const int* pOption, sox_signalinfo_t* pIn,
               const sox_signalinfo_t* pOut)
{
    if (!pEffect) throw SoxRefused();
    if (pOption) {
        char szOption[16];
        std::snprintf(szOption, sizeof szOption, "%d", *pOption);
        char* argv[1] = {szOption};
        if (sox_effect_options(pEffect, 1, argv) != SOX_SUCCESS) {
            DiscardEffect(pEffect);
            throw SoxRefused();
        }
    }
    if (sox_add_effect(pChain, pEffect, pIn, pOut) != SOX_SUCCESS) {
        DiscardEffect(pEffect);
        throw SoxRefused();
    }
    std::free(pEffect);  // its private data now belongs to the chain
}

sox_effect_t* CreateBuiltIn(const char* pszName)
{
    const sox_effect_handler_t* pHandler = sox_find_effect(pszName);
    return pHandler ? sox_create_effect(pHandler) : NULL;
}

}  // namespace

UINT SoxThreadProc(LPVOID pParam)
{
    static_cast<CConversionTask*>(pParam)->RunSoxChain();
    return 0;
}

BOOL CConversionTask::RunSoxChain()
{
    m_bProcessing = TRUE;
    // The "rate" effect's FFT tables are set up by sox_init; without it they
    // start unset (an assertion, or uninitialised tables with assertions off).
    static const int s_nSoxInit = sox_init();

    sox_encodinginfo_t encoding = {SOX_ENCODING_SIGN2, 32, 0, sox_option_no, sox_option_no, sox_option_no,
                                   sox_false};
    sox_signalinfo_t running = {double(uint32_t(m_nInRate)), unsigned(m_nInChannels), 32, SOX_UNKNOWN_LEN, NULL};
    const sox_signalinfo_t target = running;
    sox_effects_chain_t* pChain = NULL;

    BOOL bOk = RunCatchingAll([&] {
        if (s_nSoxInit != SOX_SUCCESS) throw SoxRefused();
        pChain = sox_create_effects_chain(&encoding, &encoding);
        if (!pChain) throw SoxRefused();
        AddEffect(pChain, sox_create_effect(&g_InputEffectHandler), NULL, &running, &running);
        if (m_nOutChannels != m_nInChannels)
            AddEffect(pChain, CreateBuiltIn("channels"), &m_nOutChannels, &running, &target);
        if (m_nOutRate != m_nInRate) AddEffect(pChain, CreateBuiltIn("rate"), &m_nOutRate, &running, &target);
        // SoX refuses a low-pass at or above half the frequency (8000 to 12000 Hz).
        if (m_nOutRate > 2 * LOWPASS_HZ) AddEffect(pChain, CreateBuiltIn("lowpass"), &LOWPASS_HZ, &running, &target);
        AddEffect(pChain, CreateBuiltIn("highpass"), &HIGHPASS_HZ, &running, &target);
        AddEffect(pChain, sox_create_effect(&g_OutputEffectHandler), NULL, &running, &target);

        if (!StartStageThread(EncoderThreadProc, this, g_pConvProg->m_pEncodeThread)) AfxThrowMemoryException();
        // Ends when the input is exhausted and drained, or when the run stops.
        sox_flow_effects(pChain, NULL, NULL);
    });
    if (pChain) sox_delete_effects_chain(pChain);

    if (!bOk) FailFile(L"An error occurred while processing audio data");
    m_bProcessing = FALSE;
    return bOk;
}
