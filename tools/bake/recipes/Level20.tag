Recipe
{
    // Level 20: an urn, 14 shards in 4 rows, Greek cream, black and terracotta.
    family urn
    height 2.51
    radius 0.85
    foot 0.55
    neck 0.67
    belly 0.56
    lip 0.87
    wall 0.07
    shards 14
    rows 4
    rowsPerGroup 1
    seed 1740
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern meander bands
    palette [0.94 0.90 0.80 1] [0.16 0.13 0.12 1] [0.78 0.36 0.18 1]
}
