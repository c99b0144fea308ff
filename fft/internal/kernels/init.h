// The kernel package's load-time work.
#pragma once

namespace fft::kernels {

// The eight registration tables, run in this order by Init.
void registerDITCodelets64();
void registerDITCodelets128();
void registerSSE2DITCodelets64();
void registerSSE2DITCodelets128();
void registerAVX2DITCodelets64();
void registerAVX2DITCodelets128();
void registerAVX512DITCodelets64();
void registerAVX512DITCodelets128();

// The cosine and sine tables of the radix-11, radix-5 and radix-7 butterflies.
void initButterflyTables();

// Load-time step: the tables, the registrations, the butterfly constants.
// Runs its work once.
void Init();

}  // namespace fft::kernels
