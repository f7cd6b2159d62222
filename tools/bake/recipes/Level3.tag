Recipe
{
    // Level 3: a bowl, 6 shards in 2 rows, sea foam and coral.
    family bowl
    height 1.23
    radius 1.09
    foot 0.4
    neck 0.93
    belly 0.51
    lip 1.0
    wall 0.08
    shards 6
    rows 2
    rowsPerGroup 1
    seed 1111
    clay [0.66 0.38 0.28 1]
    fired [0.72 0.30 0.18 1]
    pattern dots bands
    palette [0.80 0.90 0.88 1] [0.12 0.40 0.45 1] [0.92 0.45 0.38 1]
}
