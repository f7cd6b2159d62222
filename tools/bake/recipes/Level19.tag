Recipe
{
    // Level 19: an amphora, 14 shards in 4 rows, terracotta and white slip.
    family amphora
    height 2.78
    radius 0.77
    foot 0.23
    neck 0.3
    belly 0.63
    lip 0.48
    wall 0.07
    shards 14
    rows 4
    rowsPerGroup 1
    seed 1703
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern chevrons bands
    palette [0.78 0.42 0.26 1] [0.96 0.93 0.86 1] [0.15 0.12 0.10 1]
}
