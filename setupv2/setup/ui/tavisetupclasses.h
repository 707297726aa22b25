#pragma once

// Registers the setup program's classes in their fixed order: the setup's check box and
// message box come before the toolkit's, so they keep the class ids both declare; the check
// box's accessibility factory with them. Run from
// one static initialiser of the program's entry, before anything builds a class record.
void registerSetupClasses();
