// What the DDE tests share: letting messages run until something happened.
#pragma once

#include "platform/dde/DdeClientLink.h"
#include "platform/runtime/App.h"

#include <QEventLoop>
#include <QTimer>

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

// The same for ends that hold no link of their own (text boxes): each round lets
// the messages run, then waits a few real milliseconds for any socket to speak.
template <class Condition>
bool pumpUntil(Condition done, int rounds = 500)
{
    for (int round = 0; round < rounds && !done(); ++round) {
        platform::runtime::DoEvents();
        QEventLoop wait;
        QTimer::singleShot(platform::dde::DdeClientLink::PollMilliseconds, &wait, &QEventLoop::quit);
        wait.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

} // namespace ddetesting
