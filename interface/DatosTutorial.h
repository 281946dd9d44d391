#pragma once
// The steps of a mission's tutorial (or its tips) as the script adds them: each step keeps the
// keys of its title and text, so the texts can be looked up again after the language is
// reloaded, with the current step and the furthest one the player has reached. The script's two
// bool handles (skip the tutorial, go on to the next step) are kept by number.
#include <cstdint>
#include <memory>
#include <vector>

class CArchivo;
class CContextoSerializacion;

// Room of a step's texts, terminator included.
constexpr int kTamTituloTutorial = 256;
constexpr int kTamTextoTutorial = 4096;
// Room of a key as a saved game can carry it, terminator included.
constexpr int kTamClaveTutorial = 255;

struct TPasoTutorial {
    char16_t titulo[kTamTituloTutorial] = {};
    char16_t texto[kTamTextoTutorial] = {};
    char claveTitulo[kTamClaveTutorial] = {};
    char claveTexto[kTamClaveTutorial] = {};

    // The texts of the keys again; a key without a text stands for itself.
    void Localizar();
    [[nodiscard]] int Serializar(CArchivo* archivo);
};

struct TDatosTutorial {
    int32_t handleSaltar = -1;
    int32_t handleSiguiente = -1;
    std::vector<std::unique_ptr<TPasoTutorial>> pasos;
    int32_t pasoActual = 0;
    int32_t pasoMaximo = 0;
    bool minimizado = false;
    bool iniciado = false;
    // The panel's rectangle {x, y, w, h} before it was minimised.
    int32_t rectGuardado[4] = {};

    // Empty, without handles, initialised.
    void Init();
    void End();
    // The handles' values are set false by the caller, who holds them.
    void PonerHandles(int32_t saltar, int32_t siguiente);
    // A new step from the keys; the new count.
    int32_t AnyadirPaso(const char* claveTexto, const char* claveTitulo);
    // The step held to the steps; the furthest step follows it, and with seleccionar the current
    // one becomes it. Nothing without steps.
    void IrAPaso(int32_t paso, bool seleccionar);
    void Relocalizar();
    int32_t DarNumPasos() const { return int32_t(pasos.size()); }
    const TPasoTutorial* DarPaso(int32_t paso) const;
    // Reading replaces the steps only when the whole record was read; 0, or the archive's error
    // (1 for a count the bytes left cannot hold).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
};
