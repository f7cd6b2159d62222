Recipe
{
    // Level 24: a bowl, 16 shards in 4 rows, celadon.
    family bowl
    height 1.02
    radius 1.05
    foot 0.41
    neck 0.94
    belly 0.5
    lip 1.0
    wall 0.08
    shards 16
    rows 4
    rowsPerGroup 1
    seed 1888
    clay [0.72 0.47 0.34 1]
    fired [0.80 0.40 0.24 1]
    pattern meander bands
    palette [0.66 0.78 0.70 1] [0.20 0.35 0.30 1] [0.92 0.90 0.80 1]
}
