Recipe
{
    // Level 7: a bottle, 8 shards in 2 rows, Delft white and cobalt.
    family bottle
    height 2.51
    radius 0.82
    foot 0.58
    neck 0.3
    belly 0.33
    lip 0.35
    wall 0.07
    shards 8
    rows 2
    rowsPerGroup 1
    seed 1259
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern dots bands
    palette [0.95 0.96 0.97 1] [0.12 0.25 0.55 1] [0.45 0.62 0.85 1]
}
