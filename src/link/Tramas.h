#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Frames of the weight indicators and the receive state machine of a serial scale. Nothing
// here touches a window: the weighing window feeds characters in and applies what comes out.

constexpr char STX = 2;
constexpr char ETX = 3;

// The fixed frame: STX, identifier (10), 2 unused, weight (10), 2 unused, flags (10),
// 2 unused, ETX.
constexpr int LargoTramaFija = 38;

// Kinds of indicator link (`Tipo_Indicador`).
constexpr int Trama_Fija = 1;
constexpr int Trama_Configurable = 2;
constexpr int Modo_Entrenamiento = 3;
constexpr int Archivo_Intercambio = 4;

// Layout of a configurable frame, as the scale's section of the settings file gives it.
// Positions of the weight and the status count from 1, the first character after the start.
struct Config_Trama {
    qint16 Inicio = 2;      // code of the start character
    qint16 Fin = 3;         // code of the end character
    qint16 Longitud = 12;   // whole frame, start and end included
    qint16 Inicio_Peso = 1; // first weight character in the body
    qint16 Longitud_Peso = 10;
    qint16 Inicio_Status = 0; // status character in the body; below 1: the frame has none
    qint16 Status_OK = 0;     // code of the status character of an indicator in order
};

// Why a scale cannot read configurable frames with `c` (a setting that addresses no
// character, a code that is no character); the empty text when it can.
QString Config_Trama_Invalida(const Config_Trama &c);

// A reading taken from a whole, checked frame.
struct Lectura {
    QString peso;       // weight text exactly as received
    bool verde = false; // indicator status: green lamp, else red
    double valor = 0;   // the weight text as a number (`KVal`)
    // False for a weight text that is no number: what indicators send for an overload, an
    // under-range or motion ("OL", "------"). Such a reading shows as it came with a red lamp
    // and is never a weight; `valor` is then 0.
    bool numero = true;
    // False for a fixed frame whose flags cannot be read (all blanks, no number): its weight
    // text is shown, and that is all; the indicator's status is unknown, so the frame is no
    // reading to take a weight from.
    bool conEstado = true;
};

// The reading of weight text `peso` with the indicator's status.
Lectura Leer_Peso(const QString &peso, bool verde);

// The weighing window's reading of a weight text, one rule for every link (Valor_Decimal): the
// empty text gives 0, a point is a decimal separator whatever the user's locale. Throws
// RuntimeError when the text is no weight.
double KVal(const QString &text);

// The status flags of a fixed frame: a whole number (blanks around it allowed, a fraction
// rounded half to even). Green unless the bit of value 1 or of value 4 is set. Nothing when
// the text is no number or lies outside the 32-bit range.
std::optional<bool> Lampara_Flags(const QString &flags);

// A fixed frame's weight and flags; without status (`conEstado` false) when the flags cannot be
// read.
Lectura Leer_Trama_Fija(const QString &peso, const QString &flags);

// The weight and the status character taken from the body of a configurable frame (the
// characters between start and end).
Lectura Leer_Trama_Configurable(const QByteArray &cuerpo, const Config_Trama &c);

// Characters as a serial port hands them out: at most `k` of those waiting.
class Entrada
{
public:
    virtual ~Entrada() = default;
    virtual QByteArray tomar(int k) = 0;
};

// What one receive event of a serial scale came to.
struct Recepcion {
    enum Resultado {
        Nada,       // a character between frames, or the start of a frame
        Descartada, // a whole frame with a wrong end character
        Valida,     // a whole, checked frame: `lectura` holds it
        Incompleta, // a fixed frame whose flags cannot be read: its weight is only shown
    };
    Resultado resultado = Nada;
    int paso = 0;            // the step reached, as the error log numbers it
    bool cuerpoFijo = false; // a fixed frame's identifier and flags were read
    QString identificador;
    QString flags;
    Lectura lectura;
    int umbral = 1; // characters the next receive event waits for
};

// One receive event of a scale of kind `tipo`. `enTrama` is the scale's frame flag: false
// waits for a start character, true reads the rest of the frame. A fixed frame ends after
// every whole frame. Other kinds, and configurable frames with settings that address no character, read nothing.
Recepcion Recibir_Trama(Entrada &entrada, int tipo, const Config_Trama &config, bool &enTrama);

// Threshold of a scale's port in each state.
int Umbral_Recepcion(int tipo, const Config_Trama &config, bool enTrama);
