Recipe
{
    // Special 1: a showpiece urn, 22 shards, rose and sage.
    family urn
    height 2.55
    radius 0.95
    foot 0.52
    neck 0.64
    belly 0.55
    lip 0.79
    wall 0.07
    shards 22
    rows 5
    rowsPerGroup 1
    seed 9101
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern waves florals dots
    palette [0.93 0.78 0.76 1] [0.50 0.15 0.20 1] [0.55 0.66 0.50 1]
}
