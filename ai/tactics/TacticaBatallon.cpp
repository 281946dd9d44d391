#include "ai/tactics/TacticaBatallon.h"

#include <new>

#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"
#include "world/Ente.h"
#include "world/Mundo.h"

CTacticaBatallon::~CTacticaBatallon() {
    CTacticaBatallon::End();
}

int CTacticaBatallon::Init(CCerebroIA* nuevoCerebro) {
    int resultado = CTactica::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    batallon = new (std::nothrow) CBatallon();
    resultado = batallon ? batallon->Init(mundo, cerebro, DarCivilizacion()) : 1;
    if (resultado != 0) {
        End();
    }
    return resultado;
}

void CTacticaBatallon::End() {
    if (!activa) {
        return;
    }
    if (batallon) {
        batallon->End();
        delete batallon;
        batallon = nullptr;
    }
    CTactica::End();
}

void CTacticaBatallon::Update() {
    if (batallon) {
        batallon->Update();
    }
    if (!batallon || batallon->NumTropas() < 1) {
        Abortar();
    }
}

void CTacticaBatallon::GetTropas(CLista<int32_t>* tropas) const {
    if (!batallon) {
        CTactica::GetTropas(tropas);
    } else if (tropas) {
        batallon->DarTropas(tropas, nullptr, 0, 0, 0, 0);
    }
}

bool CTacticaBatallon::ContieneTropa(int32_t idTropa) const {
    return batallon && batallon->ContieneTropa(idTropa);
}

bool CTacticaBatallon::TieneTropas() const {
    return batallon && batallon->NumTropas() > 0;
}

void CTacticaBatallon::AddTropa(int32_t idTropa, void*) {
    const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    if (ente && ente->DarTipo() == TIPO_TROPA && batallon && batallon->AceptaTropas()) {
        batallon->AnyadirTropa(idTropa, nullptr);
    }
}

bool CTacticaBatallon::QuitarTropa(int32_t idTropa) {
    return batallon && batallon->QuitarTropa(idTropa);
}

bool CTacticaBatallon::EstaCombatiendo() const {
    return batallon && batallon->HayAccionEnMarcha();
}

TVector2D CTacticaBatallon::GetPosicion() const {
    TVector2D punto{0.0f, 0.0f};
    if (batallon && !batallon->DarPosicionAccesible(&punto, nullptr)) {
        punto = TVector2D{0.0f, 0.0f};
    }
    return punto;
}

void CTacticaBatallon::DebugDraw(IRenderContext* contexto) {
    CTactica::DebugDraw(contexto);
    if (batallon) {
        batallon->DebugDraw(contexto);
    }
}

bool CTacticaBatallon::HaTerminadoAccion() const {
    return batallon && batallon->HaTerminadoAccion();
}

bool CTacticaBatallon::HayEnemigosCerca() const {
    if (!batallon) {
        return false;
    }
    CLista<int32_t> enemigos;
    batallon->BuscarEnemigos(&enemigos, kRadioEnemigosCerca, nullptr);
    return enemigos.DarNumElementos() > 0;
}

int CTacticaBatallon::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    bool conGrupo = batallon != nullptr;
    if (resultado == 0 && archivo->SerializarBool(&conGrupo) != 0) {
        resultado = 1;
    }
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        delete batallon;
        batallon = conGrupo ? new (std::nothrow) CBatallon() : nullptr;
        if (conGrupo && !batallon) {
            return 1;
        }
    }
    if (batallon) {
        resultado = batallon->Serializar(archivo, contexto);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CTacticaBatallon::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                               size_t tamMensaje) {
    return CTactica::SetParam(valores, cuenta, mensaje, tamMensaje);
}
