Recipe
{
    // Level 27: an urn, 18 shards in 4 rows, Delft white and cobalt.
    family urn
    height 2.56
    radius 0.85
    foot 0.55
    neck 0.63
    belly 0.54
    lip 0.87
    wall 0.07
    shards 18
    rows 4
    rowsPerGroup 1
    seed 1999
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern florals dots
    palette [0.95 0.96 0.97 1] [0.12 0.25 0.55 1] [0.45 0.62 0.85 1]
}
