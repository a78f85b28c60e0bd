/*
 * Passes the caller's error code through unchanged as the reason.
 */
#include "ixtarolo/cli/output.h"

int WriteFailureReason(int error) {
  return error;
}
