// The product mark: navy tile, turquoise ring open to the lower left, blue arrow across its foot.
export const LOGO_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">' +
  '<rect width="64" height="64" rx="16" fill="#0B1433"/>' +
  '<path d="M19.44 32.36A13 13 0 1 1 28.64 41.56" fill="none" stroke="#1ED4C3" stroke-width="5" stroke-linecap="round"/>' +
  '<path d="M17 43H47M40.5 36.5L47 43L40.5 49.5" fill="none" stroke="#2F6BFF" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>' +
  '</svg>';

export const LOGO_DATA_URL = `data:image/svg+xml,${encodeURIComponent(LOGO_SVG)}`;
