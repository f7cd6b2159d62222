#pragma once

#include <vector>

#include "tools/bake/Mesh.h"
#include "tools/bake/Recipe.h"
#include "tools/bake/Revolve.h"
#include "tools/bake/Rng.h"

namespace bake {

// One shard of the wall: row `row` from the bottom, column `col` around, in engine space with its
// pivot (the centre of its bounds) at `centre`; the mesh is relative to that pivot.
struct Shard {
    int row = 0;
    int col = 0;
    float uMid = 0;  // the angle parameter at its middle, for laying it out
    glm::vec3 centre{0.0f};
    Mesh mesh;
    std::vector<int> below;  // shards of the row below that this one rests on (indices into the list)
};

// Cuts the pot: the base piece is the bottom up to an irregular seam; the wall above is cut into
// rows by wavy seams running round the pot and each row into shards by wavy, leaning seams whose
// places change from row to row (like courses of bricks), so no seam runs straight through.
class Fracture {
  public:
    Fracture(const Recipe& recipe, const Revolve& shape);

    int Rows() const { return int(m_rowCount.size()); }
    // Arc length of row seam k at u (k = 0 is the top of the base piece, k = Rows() the rim).
    float RowSeam(int k, float u) const;
    // u of column seam c of a row at row height tau (0 bottom, 1 top); c may run past the count,
    // wrapping round by whole turns.
    float ColumnSeam(int row, int c, float tau) const;

    Mesh BuildBase() const;                  // pivot at the bottom centre
    std::vector<Shard> BuildShards() const;  // bottom row first, round the pot within a row
    Mesh BuildFinal() const;                 // the whole pot, texture coordinates on the paint layer

  private:
    struct Wave {
        std::vector<float> amp, freq, phase;
        float Eval(float x) const;
    };
    static Wave MakeWave(Rng& rng, bool periodic);

    const Revolve& m_shape;
    float m_baseTop = 0;  // mean arc length of the base seam
    float m_rowHeight = 0;
    std::vector<Wave> m_rowWaves;  // per row seam 0..rows-1
    std::vector<float> m_rowAmp;
    std::vector<int> m_rowCount;                 // shards per row
    std::vector<std::vector<float>> m_colStart;  // per row, per column: u at the middle of the row
    std::vector<std::vector<float>> m_colLean;
    std::vector<std::vector<Wave>> m_colWaves;
};

}  // namespace bake
