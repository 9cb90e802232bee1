/*
 * Extra CSS from the theme options; this theme has none yet.
 */
var generateOverride = function (themeConfig, postConfig, commonConfig, pageConfig) {
    return '';
};

module.exports = generateOverride;
