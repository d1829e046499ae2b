/*
 * Renders a fixed table of sounds, one thread per entry, and writes each to its own path as MP3 or
 * WAV. The calling thread waits for all the workers, then rethrows the first stored exception, so
 * one failing sound does not keep the others from being written.
 */
#include "SoundSet.h"

#include "Mp3Writer.h"
#include "Sounds.h"

#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

void writeSounds(const std::string& assetsDir) {
    struct Job {
        std::string path;
        std::function<AudioBuffer()> make;
        bool mp3;
    };
    const std::string sfx = assetsDir + "/sfx/", music = assetsDir + "/music/";
    const std::vector<Job> jobs = {
        {music + "Gladiators_Dubstep_RMX_v1.mp3", battleTrack, true},
        {music + "QuoltDefense_TitleScreen.mp3", titleTheme, true},
        {sfx + "EnnemyExplosion.wav", explosionSound, false},
        {sfx + "EnnemyGrunt.wav", gruntSound, false},
        {sfx + "TurretConstruction.wav", constructionSound, false},
        {sfx + "WaterStream.wav", streamSound, false},
        {sfx + "WaterSplash.wav", splashSound, false},
        {sfx + "CashRegister.wav", cashRegisterSound, false},
        {sfx + "CoinSound.wav", coinSound, false},
        {sfx + "PourWater.wav", pourSound, false},
        {music + "QuoltDefense_GameOver.wav", gameOverJingle, false},
        {music + "QuoltDefense_WellDone.wav", wellDoneJingle, false},
    };
    // Each sound has its own seeds, so rendering them side by side changes no byte.
    std::exception_ptr failure;
    std::mutex failureLock;
    std::vector<std::thread> workers;
    for (const Job& job : jobs) {
        // The captured references stay valid because jobs is const and each thread is joined
        // before the function returns.
        workers.emplace_back([&job, &failure, &failureLock] {
            try {
                const AudioBuffer sound = job.make();
                if (job.mp3)
                    writeLoopingMp3(sound, job.path);
                else
                    sound.writeWav(job.path);
            } catch (...) {
                // An exception leaving a thread function would end the program, so the first one
                // is kept here and later ones are dropped.
                std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        });
    }
    for (std::thread& w : workers) w.join();
    // Read without the lock, since after the joins no worker can still write it.
    if (failure) std::rethrow_exception(failure);
}
