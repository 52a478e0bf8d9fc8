import type { AnalyzeResponse, ColumnKind, InspectResponse, Mapping, Step, TableOptions, VcfOutput } from './types';

/** The whole state of one conversion; the native side keeps nothing between commands. */
export class AppState {
  step = $state<Step>('select');
  path = $state<string | null>(null);
  inspect = $state.raw<InspectResponse | null>(null);
  mapping = $state<Mapping>({});
  excludeDuplicates = $state(false);
  vcfOutput = $state<VcfOutput>('xlsx');
  analysis = $state.raw<AnalyzeResponse | null>(null);
  busy = $state(false);
  errorKey = $state<string | null>(null);
  dragActive = $state(false);
  savedPath = $state<string | null>(null);
  savedCount = $state(0);
  templateSavedPath = $state<string | null>(null);

  reset(): void {
    this.step = 'select';
    this.path = null;
    this.inspect = null;
    this.mapping = {};
    this.excludeDuplicates = false;
    this.vcfOutput = 'xlsx';
    this.analysis = null;
    this.busy = false;
    this.errorKey = null;
    this.dragActive = false;
    this.savedPath = null;
    this.savedCount = 0;
    this.templateSavedPath = null;
  }

  setMapping(column: string, value: ColumnKind | ''): void {
    this.analysis = null;
    this.excludeDuplicates = false;
    if (value === '') delete this.mapping[column];
    else this.mapping[column] = value;
  }

  mappingPayload(): Mapping {
    return { ...this.mapping };
  }

  /** The inspected sheet and header decision, so later commands read the table the user saw. */
  tableOptions(): TableOptions | null {
    const sheet = this.inspect?.spreadsheet;
    return sheet ? { has_header: sheet.has_header, sheet: sheet.sheet } : null;
  }
}

export const appState = new AppState();
