Recipe
{
    // Level 40: an amphora, 24 shards in 6 rows, Greek cream, black and terracotta.
    family amphora
    height 2.69
    radius 0.8
    foot 0.27
    neck 0.36
    belly 0.6
    lip 0.49
    wall 0.07
    shards 24
    rows 6
    rowsPerGroup 1
    seed 2480
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern meander florals bands drips
    palette [0.94 0.90 0.80 1] [0.16 0.13 0.12 1] [0.78 0.36 0.18 1]
}
