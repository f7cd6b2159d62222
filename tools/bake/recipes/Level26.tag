Recipe
{
    // Level 26: an amphora, 17 shards in 4 rows, lavender and saffron.
    family amphora
    height 2.65
    radius 0.8
    foot 0.25
    neck 0.33
    belly 0.64
    lip 0.52
    wall 0.07
    shards 17
    rows 4
    rowsPerGroup 1
    seed 1962
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern meander bands
    palette [0.76 0.72 0.88 1] [0.30 0.20 0.45 1] [0.95 0.82 0.40 1]
}
