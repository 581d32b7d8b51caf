#pragma once

// How long a test waits in real time for what a working program does at once: a reply on the
// loopback interface, a process started or gone, a page reached. It only stops a broken program
// from holding the suite for good, so a machine busy with other builds never comes near it; a time
// that is itself checked runs on the virtual clock instead.
inline constexpr int kGenerousWaitMs = 30'000;
