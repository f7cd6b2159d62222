#include "tools/genassets/Generators.h"

namespace genassets {

std::vector<Job> AllJobs(const Font* font) {
    std::vector<Job> jobs;
    // The backdrops are the slowest pictures, so each is a job of its own.
    for (int i = 0; i < BackgroundCount(); ++i)
        jobs.push_back({[i](Output& out) { GenerateBackground(out, i); }});
    jobs.push_back({GenerateBlackBackground});
    jobs.push_back({GenerateParticles});
    jobs.push_back({GenerateRichSheet});
    if (font) {
        jobs.push_back({[font](Output& out) { GenerateUi(out, *font); }});
    } else {
        jobs.push_back({[](Output& out) { out.Fail("the UI captions need a font"); }});
    }
    jobs.push_back({GeneratePaint});
    jobs.push_back({GenerateGameIcon});
    jobs.push_back({GenerateSounds});
    return jobs;
}

}  // namespace genassets
