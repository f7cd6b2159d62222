namespace engine {

// The renderer's own passes; filled in as the scene renderer and capture land.
void InstallBuiltInPasses() {}

}  // namespace engine
