// Our two SoX effects: "input" drains the decode ring into the chain, and
// "output" puts the chain's result into the encode ring.
#pragma once

#include <sox.h>

extern const sox_effect_handler_t g_InputEffectHandler;
extern const sox_effect_handler_t g_OutputEffectHandler;

int InputEffectDrain(sox_effect_t* pEffect, sox_sample_t* pOut, size_t* pnOut);
int OutputEffectFlow(sox_effect_t* pEffect, const sox_sample_t* pIn, sox_sample_t* pOut, size_t* pnIn,
                     size_t* pnOut);

// Frees an effect that never joined a chain.
void DiscardEffect(sox_effect_t* pEffect);
