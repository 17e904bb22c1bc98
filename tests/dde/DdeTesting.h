// What the DDE tests share: letting a link's messages run until something happened.
#pragma once

#include "platform/dde/DdeClientLink.h"

namespace ddetesting {

// Polls the link (each round waits at most a few real milliseconds) until done()
// holds or the rounds run out; returns done().
template <class Condition>
bool pumpUntil(platform::dde::DdeClientLink &link, Condition done, int rounds = 500)
{
    for (int round = 0; round < rounds && !done(); ++round)
        link.pollLink(platform::dde::DdeClientLink::PollMilliseconds);
    return done();
}

} // namespace ddetesting
