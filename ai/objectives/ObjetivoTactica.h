#pragma once
// The common part of the objectives a mission script gives one tactic to run: the objective owns
// the tactic, hands it its troops and its steps, and otherwise stays out of the way. It never
// finishes by itself (the script or the strategy ends it) and, being settled with no free
// troops, never lets the troop manager take a troop away.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "ai/objectives/Objetivo.h"

class CTactica;

class CObjetivoTactica : public CObjetivo {
public:
    ~CObjetivoTactica() override;

    // When active: the tactic deleted, then the base.
    void End() override;
    // The tactic's step and nothing else: no ticks, no hold countdown, dead troops stay listed.
    void Update() override;
    void Preparar() override {}
    // The tactic starts.
    void Comenzar() override;
    // Troops given to the objective are the tactic's too (the cart column takes none this way:
    // its carts and escorts come from the script's parameters).
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    // Nothing is offered.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override { lista->clear(); }
    // The base record, a presence byte and the tactic's own record; a load makes a new tactic
    // of the class's kind before reading it. 0; 1 without archive or context or when the
    // tactic cannot be made; else the first error. A failed load keeps no tactic.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // Null before the class's own initialisation and after End.
    CTactica* DarTactica() const { return tactica; }

protected:
    // An empty tactic of the class's kind, for loading; null when it cannot be made.
    virtual CTactica* NuevaTactica() const = 0;

    // The base initialisation, then a new tactic of type T initialised by `iniciar` (0 on
    // success). On failure the objective is ended and the error returned; 1 when the tactic
    // cannot be made.
    template <class T, class F>
    int IniciarConTactica(CCerebroIA* nuevoCerebro, F iniciar) {
        int resultado = CObjetivo::Init(nuevoCerebro);
        T* nueva = resultado == 0 ? new (std::nothrow) T : nullptr;
        if (resultado == 0) {
            resultado = nueva ? iniciar(nueva) : 1;
        }
        tactica = nueva;
        if (resultado != 0) {
            End();
        }
        return resultado;
    }

    // "SiempreOfensivo" with a bool goes to `ponerOfensivo` (with the tactic, when there is
    // one); "Tactica" hands the values after it to the tactic's own SetParam and answers its
    // result; other keywords go to the base. No keyword, or "SiempreOfensivo" without a bool:
    // "Parametros Incorrectos" and 1.
    int SetParamAtaque(const CValorScript* valores, int cuenta, char* mensaje, size_t tamMensaje,
                       void (*ponerOfensivo)(CTactica*, bool));

private:
    CTactica* tactica = nullptr;  // owned; exists only while the objective is active
};

// Writes "Parametros Incorrectos" into the caller's text; 1.
int ParametrosIncorrectos(char* mensaje, size_t tamMensaje);
// Whether the first value is a string keyword.
bool TieneClave(const CValorScript* valores, int cuenta);
