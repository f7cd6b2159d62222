Recipe
{
    // Level 37: a vase, 23 shards in 6 rows, Delft white and cobalt.
    family vase
    height 2.56
    radius 0.77
    foot 0.43
    neck 0.48
    belly 0.39
    lip 0.69
    wall 0.07
    shards 23
    rows 6
    rowsPerGroup 1
    seed 2369
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern florals chevrons bands
    palette [0.95 0.96 0.97 1] [0.12 0.25 0.55 1] [0.45 0.62 0.85 1]
}
