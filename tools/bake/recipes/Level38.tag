Recipe
{
    // Level 38: a bowl, 23 shards in 4 rows, mustard and teal.
    family bowl
    height 1.08
    radius 1.01
    foot 0.41
    neck 0.94
    belly 0.58
    lip 1.0
    wall 0.08
    shards 23
    rows 4
    rowsPerGroup 1
    seed 2406
    clay [0.62 0.58 0.55 1]
    fired [0.70 0.62 0.56 1]
    pattern florals chevrons bands
    palette [0.90 0.72 0.30 1] [0.36 0.20 0.12 1] [0.20 0.50 0.52 1]
}
