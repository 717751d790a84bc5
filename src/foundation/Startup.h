#pragma once

// Starts the program: reads the table addresses and date settings, checks the settings file,
// runs the first-run and login windows and shows the main window. False when the program
// must end at once.
bool Main();

// Reads the table addresses of section "BaseDeDatos" and the date settings of section "global".
void Leer_Direcciones();
