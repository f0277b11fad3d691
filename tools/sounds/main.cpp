// Builds the game's Sounds/ folder and its built-in alert sound.
//
//   lir_sounds --sounds <dir>/Sounds --alert <file>.wav
//
// Everything is written next to its destination first and moved into place
// only when every file succeeded, so a failed run never leaves a half-filled
// folder that looks finished.
#include "Recipes.h"
#include "WavFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace lirsound;

namespace {

// One output file: its category and number go in, and its error text and capped flag come out;
// each job is touched by only one thread, so no locking is needed.
struct Job {
    const Category* category;
    int number;
    std::string error;
    bool capped = false;
};

int usage() {
    std::fprintf(stderr, "usage: lir_sounds --sounds <Sounds dir> --alert <alert.wav>\n");
    return 2;
}

void runAll(std::vector<Job>& jobs, const fs::path& staging) {
    std::atomic<std::size_t> nextJob{0};
    auto worker = [&] {
        // The post-increment gives every thread a distinct index, and a thread stops once the
        // counter passes the last job.
        for (std::size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
            Job& job = jobs[i];
            try {
                const auto pcm = makeSound(job.category->folder, job.number, &job.capped);
                writeWav(staging / job.category->folder / (std::to_string(job.number) + ".wav"),
                         pcm);
            } catch (const std::exception& e) {
                // The failure is recorded rather than rethrown, so the other jobs still run and
                // main can report all failures together.
                job.error = e.what();
            }
        }
    };
    // Each file depends only on its folder and number, so the order in which
    // threads finish cannot change a single byte.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // The loop starts at 1 because the calling thread also runs worker at the next step. With 8
    // cores that is 7 extra threads. A hardware_concurrency of 0 is clamped to 1, which starts no
    // extra threads.
    for (unsigned i = 1; i < threads; ++i) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& t : pool) {
        t.join();
    }
}

} // namespace

int main(int argc, char** argv) {
    fs::path soundsDir;
    fs::path alertFile;
    // Options are read in pairs, so a trailing option without a value ends the loop; the even-argc
    // check below rejects it.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sounds") {
            soundsDir = argv[i + 1];
        } else if (option == "--alert") {
            alertFile = argv[i + 1];
        } else {
            return usage();
        }
    }
    if (soundsDir.empty() || alertFile.empty() || argc % 2 == 0) {
        return usage();
    }
    // This turns "out/Sounds/" into "out/Sounds", so ".partial" becomes the sibling
    // "out/Sounds.partial" and not a file inside the folder.
    soundsDir = soundsDir.lexically_normal();
    if (!soundsDir.has_filename()) {
        soundsDir = soundsDir.parent_path();
    }

    fs::path staging = soundsDir;
    staging += ".partial";
    fs::path alertStaging = alertFile;
    alertStaging += ".partial";
    try {
        // This clears staging left by an earlier run that stopped before cleanup.
        fs::remove_all(staging);
        std::vector<Job> jobs;
        for (const Category& c : categories()) {
            fs::create_directories(staging / c.folder);
            for (int n = c.first; n <= c.last; ++n) {
                jobs.push_back({&c, n, {}, false});
            }
        }
        runAll(jobs, staging);

        int failures = 0;
        int capped = 0;
        for (const Job& job : jobs) {
            if (!job.error.empty()) {
                std::fprintf(stderr, "lir_sounds: %s/%d: %s\n", job.category->folder.c_str(),
                             job.number, job.error.c_str());
                ++failures;
            }
            capped += job.capped ? 1 : 0;
        }
        // On any failure the live Sounds folder and alert file stay untouched.
        if (failures > 0) {
            fs::remove_all(staging);
            return 1;
        }

        if (alertFile.has_parent_path()) {
            fs::create_directories(alertFile.parent_path());
        }
        writeWav(alertStaging, makeAlert());

        // The old folder must go first, because renaming onto a non-empty directory fails.
        fs::remove_all(soundsDir);
        fs::rename(staging, soundsDir);
        fs::rename(alertStaging, alertFile);
        std::printf("lir_sounds: %zu sounds in %s (%d held below the loudness target by the "
                    "peak ceiling), alert in %s\n",
                    jobs.size(), soundsDir.c_str(), capped, alertFile.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lir_sounds: %s\n", e.what());
        std::error_code ignored;
        // These error_code overloads keep cleanup from throwing out of the handler.
        fs::remove_all(staging, ignored);
        fs::remove(alertStaging, ignored);
        return 1;
    }
    return 0;
}
