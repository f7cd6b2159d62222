Recipe
{
    // Level 13: an urn, 11 shards in 3 rows, sea foam and coral.
    family urn
    height 2.53
    radius 0.88
    foot 0.52
    neck 0.62
    belly 0.54
    lip 0.84
    wall 0.07
    shards 11
    rows 3
    rowsPerGroup 1
    seed 1481
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern florals
    palette [0.80 0.90 0.88 1] [0.12 0.40 0.45 1] [0.92 0.45 0.38 1]
}
