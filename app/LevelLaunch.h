#pragma once

#include <string>

#include "app/RunOptions.h"

namespace app {

// What the command line asks of the first level: a special level (--special N, started as the
// selection screen starts one) and the stage to open at (--stage; the earlier stages done).
class LevelLaunch {
  public:
    explicit LevelLaunch(const RunOptions& options);
    ~LevelLaunch();
    LevelLaunch(const LevelLaunch&) = delete;
    LevelLaunch& operator=(const LevelLaunch&) = delete;

    // Called before the first scene opens.
    void BeforeFirstScene(const std::string& firstScene);

  private:
    void OnFrame();

    int m_special;
    std::string m_stage;
    bool m_stageDone = false;
    int m_hook = -1;
};

}  // namespace app
