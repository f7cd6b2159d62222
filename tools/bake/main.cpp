/*
 * Fills BakeOptions from the command line, writes the props if a folder was given for them, and
 * then hands over to Bake, whose result becomes the exit code.
 */
#include <CLI/CLI.hpp>

#include "tools/bake/Baker.h"
#include "tools/bake/Props.h"

// potwise-bake --out DIR [--only NAME...]: bakes the level templates from their recipes.
int main(int argc, char** argv) {
    CLI::App app{"Bakes the level templates (glTF) from their recipes"};
    bake::BakeOptions options;
    // Relative to the working directory, so the default works only when started from the folder
    // that holds tools.
    std::string recipes = "tools/bake/recipes";
    std::string out, materials, props;
    app.add_option("--out", out, "folder the templates are written into")->required();
    app.add_option("--only", options.only, "bake only these templates (Level7 SLevel2 ...)");
    app.add_option("--recipes", recipes, "folder of the recipes (*.tag)");
    app.add_option("-j,--jobs", options.jobs, "templates baked at once")->check(CLI::Range(1, 64));
    app.add_option("--materials", materials, "also write the shared materials into this asset folder");
    app.add_option("--props", props, "also write the kiln and spray gun models into this folder");
    app.add_flag("--preview", options.preview, "also write NAME_preview.png (front views) for a look");
    app.add_flag("--thumbnails", options.thumbnails, "also write NAME_thumb.png (the finished pot alone)");
    // Returns from main by itself after --help or a bad argument. The bound strings hold their
    // final values only after this line, so they are copied into options below it.
    CLI11_PARSE(app, argc, argv);
    options.recipes = recipes;
    options.out = out;
    options.materials = materials;
    // Props come first, and a failure there ends the run before any template is baked.
    if (!props.empty() && !bake::WriteProps(props))
        return 1;
    return bake::Bake(options);
}
