#pragma once

#include <functional>
#include <ostream>

// Which of the product's allocations to refuse: operator new, the process heap, BSTRs and task
// memory all count, from 1, in the order in which they are asked for.
struct Shortage {
    int first;
    bool lasting = false; // refuses every later one too
};

// Runs `work` through the shortage, and says whether it came as far as a refusal.
bool RunWithShortage(Shortage shortage, const std::function<void()>& work);

// What the whole process holds, whoever has allocated it.
struct Usage {
    int heapBlocks = 0;
    int handles = 0;
    DWORD firstFreeTlsIndex = 0;

    static Usage Now();
    bool operator==(const Usage&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Usage& usage);
