Recipe
{
    // Level 33: an amphora, 21 shards in 5 rows, sea foam and coral.
    family amphora
    height 2.79
    radius 0.79
    foot 0.28
    neck 0.37
    belly 0.64
    lip 0.55
    wall 0.07
    shards 21
    rows 5
    rowsPerGroup 1
    seed 2221
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern florals chevrons bands
    palette [0.80 0.90 0.88 1] [0.12 0.40 0.45 1] [0.92 0.45 0.38 1]
}
