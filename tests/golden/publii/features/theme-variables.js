/*
 * CSS custom properties written before the theme's main stylesheet.
 */
var generateThemeVariables = function (themeConfig, postConfig, commonConfig, pageConfig) {
    return `
:root {
    --moxal-content-width: 72rem;
}
`;
};

module.exports = generateThemeVariables;
