Recipe
{
    // Level 6: an urn, 7 shards in 2 rows, lavender and saffron.
    family urn
    height 2.49
    radius 0.86
    foot 0.55
    neck 0.68
    belly 0.52
    lip 0.86
    wall 0.07
    shards 7
    rows 2
    rowsPerGroup 1
    seed 1222
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern waves
    palette [0.76 0.72 0.88 1] [0.30 0.20 0.45 1] [0.95 0.82 0.40 1]
}
