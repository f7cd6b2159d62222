Recipe
{
    // Level 39: a jug, 24 shards in 6 rows, terracotta and white slip.
    family jug
    height 2.22
    radius 0.82
    foot 0.52
    neck 0.43
    belly 0.33
    lip 0.6
    wall 0.07
    shards 24
    rows 6
    rowsPerGroup 1
    seed 2443
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern waves florals dots
    palette [0.78 0.42 0.26 1] [0.96 0.93 0.86 1] [0.15 0.12 0.10 1]
}
