#pragma once

// Codes shared by the setup controller, its workers and the windows.

// How the setup runs, decided from the command line.
enum TaviInstallModel
{
    IM_Normal = 0,  // with windows
    IM_Silence = 1, // "-silence": no window, the outcome is the exit code
};

// Outcome of the environment check (ITaviSetupListener::onCheckResult).
enum TaviCheckResult : int
{
    CR_Success = 0,
    CR_SetupExist = 1,           // another setup holds the single-instance mutex
    CR_SetupVirtualCamUsing = 2, // programs hold the virtual-camera filter
    CR_SetupInvalid = 3,         // the setup is to be treated as unsafe
};

// Outcome of the payload extraction (ITaviSetupListener::onDecompressFinish).
enum TaviDecompressResult : int
{
    DR_Success = 0,
    DR_DecompressInstallFailed = 1,
    DR_DecompressComponentFailed = 2,
    DR_DownloadComponentFailed = 3,
};

// Process exit codes of the setup program.
enum TaviExitCode
{
    EXIT_Success = 0,
    EXIT_SetupExist = -1,
    EXIT_SetupInvalid = -2,
    EXIT_InvalidPath = -3,
    EXIT_KeloRunning = -4,
    EXIT_DecompressFailed = -5,
    EXIT_VirtualCamUsing = -6,
};
