#pragma once
// The objectives a mission script gives one tactic to run: the objective hands it its troops
// and its steps and otherwise stays out of the way. It never finishes by itself (the script or
// the strategy ends it) and, being settled with no free troops, never lets the troop manager
// take a troop away.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ai/objectives/ObjetivoTactica.h"
#include "base/Archivo.h"
#include "script/ValorScript.h"

// Writes "Parametros Incorrectos" into the caller's text; 1.
int ParametrosIncorrectos(char* mensaje, size_t tamMensaje);
// Whether the first value is a string keyword.
bool TieneClave(const CValorScript* valores, int cuenta);
// The value as a number; one that does not convert reads as 0.
float NumeroScript(const CValorScript& valor);

template <class TTactica>
class CObjetivoTacticaScript : public CObjetivoTactica<TTactica> {
public:
    // The tactic's step and nothing else: no ticks, no hold countdown, dead troops stay listed.
    void Update() override {
        if (this->tactica) {
            this->tactica->Update();
        }
    }
    void Preparar() override {}
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    // Nothing is offered.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override { lista->clear(); }

    // The base record, then the tactic's (a presence byte and its own record). 0; 1 without
    // archive or context or when the tactic cannot be made; else the first error. A failed
    // load keeps no tactic.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        if (!archivo || !contexto) {
            return 1;
        }
        int resultado = this->AbrirRegistro(archivo, contexto, CObjetivo::MARCO_ANTES);
        if (resultado == 0) resultado = this->SerializarTactica(archivo, contexto);
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
        if (resultado != 0 && !archivo->Escribiendo()) {
            this->tactica.reset();
        }
        return resultado;
    }

protected:
    // "SiempreOfensivo" with a bool goes to the tactic's `ponerOfensivo` (when there is a
    // tactic); "Tactica" hands the values after it to the tactic's own SetParam and answers its
    // result; other keywords go to the base. No keyword, or "SiempreOfensivo" without a bool:
    // "Parametros Incorrectos" and 1.
    int SetParamAtaque(const CValorScript* valores, int cuenta, char* mensaje, size_t tamMensaje,
                       void (TTactica::*ponerOfensivo)(bool)) {
        if (!TieneClave(valores, cuenta)) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        const char* clave = valores[0].DarTexto();
        TTactica* tactica = this->DarTactica();
        if (std::strcmp(clave, "SiempreOfensivo") == 0) {
            if (cuenta < 2 || valores[1].DarTipo() != SCRIPT_BOOL) {
                return ParametrosIncorrectos(mensaje, tamMensaje);
            }
            if (tactica) {
                (tactica->*ponerOfensivo)(valores[1].DarBool());
            }
            return 0;
        }
        if (std::strcmp(clave, "Tactica") == 0) {
            return tactica ? tactica->SetParam(valores + 1, cuenta - 1, mensaje, tamMensaje) : 0;
        }
        return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
    }
};
