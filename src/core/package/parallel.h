// A small helper for the package's independent steps (compressing members,
// deflating pieces of the payload, extracting members): runs them on the
// machine's cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace moxal::package {

// Threads worth starting for `jobs` jobs: the machine's cores, at most `limit`.
inline unsigned worker_count(std::size_t jobs, unsigned limit = 8) {
    std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(
        std::min<std::size_t>({cores, limit, std::max<std::size_t>(jobs, 1)}));
}

// Runs job(i) for every i in [0, count). The first exception stops the
// remaining jobs and is rethrown once all threads have finished.
template <typename Job>
void run_parallel(std::size_t count, Job job) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    auto worker = [&] {
        for (std::size_t i = next++; i < count && !failed; i = next++) {
            try {
                job(i);
            } catch (...) {
                if (!failed.exchange(true)) {
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> threads;
    try {
        for (unsigned t = 1; t < worker_count(count); ++t) {
            threads.emplace_back(worker);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running finish the work.
    }
    worker();
    for (auto& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace moxal::package
