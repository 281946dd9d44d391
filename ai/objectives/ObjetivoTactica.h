#pragma once
// The objectives that do their work through one tactic they create and own: the troops given
// to the objective join the tactic, those taken away leave it, and the objective's start starts
// it. Every call on the tactic is skipped while there is none (before Init, after End, or after
// a record that held none).
#include <memory>
#include <new>

#include "ai/objectives/Objetivo.h"
#include "ai/objectives/TacticaPropia.h"
#include "base/Archivo.h"

template <class TTactica>
class CObjetivoTactica : public CObjetivo {
public:
    ~CObjetivoTactica() override { CObjetivoTactica::End(); }

    // The tactic goes first, so that nothing the base's emptying does reaches it.
    void End() override {
        if (!EstaActivo()) {
            return;
        }
        tactica.reset();
        CObjetivo::End();
    }
    void Comenzar() override {
        if (tactica) {
            tactica->Start();
        }
    }
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) override {
        if (tactica) {
            tactica->AddTropa(idTropa, nullptr);
        }
        return true;
    }
    void TropaQuitada(int32_t idTropa) override {
        if (tactica) {
            tactica->QuitarTropa(idTropa);
        }
    }

    TTactica* DarTactica() const { return tactica.get(); }

protected:
    // The common start of the classes' initialisations: the base's, then a new tactic that
    // iniciar (a call on the tactic answering 0 or an error) initialises. 0, or the first
    // error, and then the objective is ended and keeps no tactic.
    template <class FIniciar>
    int IniciarConTactica(CCerebroIA* nuevoCerebro, FIniciar iniciar) {
        int resultado = CObjetivo::Init(nuevoCerebro);
        if (resultado == 0) {
            tactica.reset(new (std::nothrow) TTactica);
            resultado = tactica ? iniciar(tactica.get()) : 1;
        }
        if (resultado != 0) {
            End();
        }
        return resultado;
    }

    // The tactic's end reaches the objective: while the objective is marked finished or
    // aborted it runs again once its tactic runs; otherwise the tactic steps and its finish or
    // abort becomes the objective's.
    void SeguirTactica() {
        if (!tactica) {
            return;
        }
        if (GetEstado() != E_BASE_RUN) {
            if (tactica->DarEstado() == E_BASE_RUN) {
                PonerEstado(E_BASE_RUN);
            }
            return;
        }
        tactica->Update();
        if (tactica->DarEstado() == E_BASE_FINALIZADO) {
            Finalizar();
        } else if (tactica->DarEstado() == E_BASE_ABORTADO) {
            Abortar();
        }
    }

    // The tactic as the objective's record holds it: a presence byte, then the tactic's own
    // record. A load replaces the tactic with a new empty one that then reads its record. 0; 1
    // when the new tactic cannot be made; else the first failing step's code, and then no
    // half-read tactic is kept.
    [[nodiscard]] int SerializarTactica(CArchivo* archivo, CContextoSerializacion* contexto) {
        return SerializarTacticaPropia(archivo, contexto, &tactica);
    }

    std::unique_ptr<TTactica> tactica;
};
