#pragma once

// A dialog with one item of each kind, for the controls that no page of the product has.
#define IDD_TEST 900
#define IDC_TEST_LABEL 901
#define IDC_TEST_CHECK 902
#define IDC_TEST_EDIT 903
#define IDC_TEST_UPDOWN 904
#define IDC_TEST_COMBO 905
#define IDC_TEST_LIST 906
