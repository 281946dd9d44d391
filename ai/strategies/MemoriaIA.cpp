#include "ai/strategies/MemoriaIA.h"

#include <algorithm>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/Objetivo.h"
#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

void PonerBit(uint32_t* flags, uint32_t bit, bool puesto) {
    *flags = puesto ? (*flags | bit) : (*flags & ~bit);
}

}  // namespace

void RellenarInfoTropaVista(TInfoTropaVista* info, const CTropa* tropa) {
    CCivilizacion* civilizacion = tropa->DarCivilizacion();
    info->id = tropa->DarHandle();
    info->defUnidad = const_cast<TDefUnidad*>(tropa->DarDefUnidad());
    info->jugador = civilizacion ? civilizacion->DarIndice() : -1;
    info->potencia = PotenciaTropa(tropa);
    info->posicion = tropa->DarPosicion2D();
    info->distancia = EsTropaDeDistancia(tropa);
    info->edad = 0;
    info->mascaraCasillas = DarMascaraCasillaTropa(tropa);
    info->mascaraTerrenos = DarMascaraTerrenoTropa(tropa);
    info->grande = EsTropaGrande(tropa);
}

int SerializarInfoTropaVista(TInfoTropaVista* info, CArchivo* archivo,
                             CContextoSerializacion* contexto) {
    if (!info || !archivo) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &info->id);
    SerializarRefDefUnidad(archivo, contexto, &resultado, &info->defUnidad);
    SerializarSiOk32(archivo, contexto, &resultado, &info->potencia);
    if (resultado == 0) {
        resultado = archivo->SerializarVector2(&info->posicion);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&info->distancia);
    }
    for (void* campo : {static_cast<void*>(&info->edad), static_cast<void*>(&info->mascaraCasillas),
                        static_cast<void*>(&info->mascaraTerrenos)}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&info->grande);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &info->jugador);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

void CMemoriaIA::ConocerPueblos(CMundo* nuevo) {
    elementos.clear();
    tropasVistas.clear();
    mundo = nuevo;
    ticks = 1;
    if (!mundo) {
        return;
    }
    CVectorDinamico<CEstructura*>& pueblos = mundo->DarMapa().DarPueblos();
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        if (pueblos[i]) {
            TElementoPueblo elemento;
            elemento.idPueblo = pueblos[i]->DarHandle();
            elemento.posicion = pueblos[i]->DarCentro();
            elementos.push_back(elemento);
        }
    }
}

TElementoPueblo* CMemoriaIA::DarElemento(int32_t idPueblo) {
    for (TElementoPueblo& elemento : elementos) {
        if (elemento.idPueblo == idPueblo) {
            return &elemento;
        }
    }
    return nullptr;
}

CObjetivo* CMemoriaIA::DarElementoPrimerObjetivo(const TElementoPueblo* elemento, int32_t tipo) {
    if (!elemento) {
        return nullptr;
    }
    for (CObjetivo* objetivo : elemento->objetivos) {
        if (objetivo->GetTipo() == tipo) {
            return objetivo;
        }
    }
    return nullptr;
}

void CMemoriaIA::AnyadirObjetivo(CObjetivo* objetivo) {
    if (TElementoPueblo* elemento = DarElemento(objetivo->DarIdPueblo())) {
        elemento->objetivos.push_back(objetivo);
    }
}

void CMemoriaIA::QuitarObjetivo(const CObjetivo* objetivo) {
    for (TElementoPueblo& elemento : elementos) {
        auto& lista = elemento.objetivos;
        lista.erase(std::remove(lista.begin(), lista.end(), objetivo), lista.end());
    }
}

template <class F>
void CMemoriaIA::ParaCada(int32_t idPueblo, F funcion) {
    for (TElementoPueblo& elemento : elementos) {
        if (idPueblo == kTodosLosPueblos || elemento.idPueblo == idPueblo) {
            funcion(elemento);
        }
    }
}

void CMemoriaIA::PonerRetrasoEntrenamiento(int32_t idPueblo, int32_t ticks) {
    ParaCada(idPueblo, [ticks](TElementoPueblo& elemento) {
        elemento.retraso = ticks;
        PonerBit(&elemento.flags, FLAG_PUEBLO_RETRASO, ticks != 0);
    });
}

void CMemoriaIA::PonerEntrenamiento(int32_t idPueblo, bool activo) {
    ParaCada(idPueblo, [activo](TElementoPueblo& elemento) {
        PonerBit(&elemento.flags, FLAG_PUEBLO_SIN_ENTRENAMIENTO, !activo);
    });
}

void CMemoriaIA::PonerGeneracionAutomatica(int32_t idPueblo, bool activa) {
    ParaCada(idPueblo, [activa](TElementoPueblo& elemento) {
        PonerBit(&elemento.flags, FLAG_PUEBLO_SIN_GENERACION, !activa);
    });
}

void CMemoriaIA::PonerObjetivoTropasGeneradas(int32_t idPueblo, int32_t idObjetivo) {
    ParaCada(idPueblo,
             [idObjetivo](TElementoPueblo& elemento) { elemento.idObjetivoTropas = idObjetivo; });
}

CEstructura* CMemoriaIA::DarEstructura(const TElementoPueblo& elemento) const {
    CEnte* ente = mundo && elemento.idPueblo >= 0
                      ? mundo->DarTablaEntes().BuscarHandle(elemento.idPueblo)
                      : nullptr;
    return ente && ente->DarTipo() == TIPO_EA ? ente->ComoEstructura() : nullptr;
}

int32_t CMemoriaIA::DarIndiceDuenyoActivo(const TElementoPueblo& elemento) const {
    if (elemento.indiceDuenyo == -1 || elemento.sostenedor == -1) {
        return -1;
    }
    const CTropa* sostenedor = BuscarTropaViva(mundo, elemento.sostenedor);
    const CCivilizacion* suya = sostenedor ? sostenedor->DarCivilizacion() : nullptr;
    return suya && suya->DarIndice() == elemento.indiceDuenyo ? elemento.indiceDuenyo : -1;
}

CCivilizacion* CMemoriaIA::DarDuenyoActivo(const TElementoPueblo& elemento) const {
    const int32_t indice = DarIndiceDuenyoActivo(elemento);
    return indice != -1 && mundo ? mundo->BuscarCivilizacion(indice) : nullptr;
}

void CMemoriaIA::ClasificarPueblos(TPueblosPorDuenyo* pueblos) {
    *pueblos = TPueblosPorDuenyo{};
    for (TElementoPueblo& elemento : elementos) {
        const CCivilizacion* duenyo = DarDuenyoActivo(elemento);
        if (!duenyo) {
            pueblos->sinDuenyo.push_back(&elemento);
        } else if (duenyo == civilizacion) {
            pueblos->propios.push_back(&elemento);
        } else if (CivilizacionesAliadas(duenyo, civilizacion)) {
            pueblos->aliados.push_back(&elemento);
        } else if (SonCivilizacionesEnemigas(duenyo, civilizacion)) {
            pueblos->enemigos.push_back(&elemento);
        }
    }
}

void CMemoriaIA::RevisarPueblos(bool forzado) {
    const int32_t jugador = civilizacion ? civilizacion->DarJugador() : -1;
    for (TElementoPueblo& elemento : elementos) {
        CEstructura* estructura = DarEstructura(elemento);
        if (!estructura || estructura->DarCodigoClase() != kCodigoClasePueblo ||
            !(forzado || estructura->EsVisiblePara(jugador))) {
            continue;
        }
        const auto* pueblo = static_cast<const CPueblo*>(estructura);
        const CCivilizacion* duenyo = pueblo->DarCivilizacion();
        elemento.tickAvistamiento = ticks;
        elemento.habitantes = pueblo->DarHabitantesVistos(jugador);
        elemento.indiceDuenyo =
            duenyo && duenyo != mundo->DarCivilizacionNeutral() ? duenyo->DarIndice() : -1;
        elemento.sostenedor = pueblo->DarTropaRetenida();
    }
}

void CMemoriaIA::RecordarTropa(const CTropa* tropa) {
    auto it = std::find_if(tropasVistas.begin(), tropasVistas.end(),
                           [tropa](const TInfoTropaVista& info) {
                               return info.id == tropa->DarHandle();
                           });
    if (tropa->DarVida() <= 0) {
        if (it != tropasVistas.end()) {
            tropasVistas.erase(it);
        }
        return;
    }
    if (it == tropasVistas.end()) {
        it = tropasVistas.insert(tropasVistas.end(), TInfoTropaVista{});
    }
    RellenarInfoTropaVista(&*it, tropa);
}

int32_t CMemoriaIA::DarPotenciaRecordada() const {
    int32_t suma = 0;
    for (const TInfoTropaVista& info : tropasVistas) {
        suma += info.potencia;
    }
    return suma;
}

int32_t CMemoriaIA::DarPotenciaRecordadaCerca(const TVector2D& punto, float distancia) const {
    const float distancia2 = distancia * distancia;
    int32_t suma = 0;
    for (const TInfoTropaVista& info : tropasVistas) {
        const float dx = info.posicion.x - punto.x;
        const float dz = info.posicion.z - punto.z;
        if (dx * dx + dz * dz < distancia2) {
            suma += info.potencia;
        }
    }
    return suma;
}
