// The product mark: navy tile, turquoise ring open to the lower left, blue arrow across its foot.
// desktop/icons/make_icons.py renders every icon of the program from the same file.
import LOGO_SVG from './logo.svg?raw';

export { LOGO_SVG };

export const LOGO_DATA_URL = `data:image/svg+xml,${encodeURIComponent(LOGO_SVG)}`;
