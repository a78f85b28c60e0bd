// The calculation from the main dialog's fields into its key fields.
#pragma once

void ClearWorkBuffers();
void RunCalculation();
// The silent recalculation: fills 115 and 119 when the person is complete, shows nothing.
void RecalculatePersonSilently();
