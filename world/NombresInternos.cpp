#include "world/NombresInternos.h"

#include "base/Texto.h"

namespace {

// Longest name and its terminator.
constexpr int kLongitudNombreInterno = 32;

// Each name has storage of its own, so the two ESCALA entries are distinct strings; lookups
// always find the first one, the second keeps every later name in its place.
const char kNombres[kNumNombresInternos][kLongitudNombreInterno] = {
    "INFANTERIA_LIGERA", "INFANTERIA_PESADA", "ARQUERO", "PIQUERO", "CABALLERIA_PESADA",
    "CATAPULTA", "ARIETE", "TORRE_ASALTO", "BALLESTA_MOVIL", "ESCALA", "CENTURION",
    "CENTURION_A_PIE", "MEDICO", "CIERVO", "CIERVO_MIEDOSO", "PAJARO", "ALDEANO", "LOBO",
    "GLADIADOR", "HONDERO", "EXPLORADOR", "EXPLORADOR_HALCON", "EXPLORADOR_LOBO", "LOBO_SCOUT",
    "HALCON", "MENSAJERO", "CABALLERIA_PARTHA", "CABALLERIA_GERMANA", "CABALLERIA_ARQUERA",
    "ARDILLA", "CARRO", "CUADRIGA", "PECES", "CAZADOR", "PRADERA", "GALO_ESPADON", "PIQUERO_ELITE",
    "PUEBLO", "PUENTE", "PUERTA", "TEJADO", "GUARNICION", "ANDAMIO", "TORRE_DEFENSA", "ESCALA",
    "BARRACON", "ATACABLE", "PILUM", "RED", "FRANCISCAS", "FRENESI", "FISICO", "CONSTRUCCION",
    "BOLEADORAS", "REZAR", "REZAR_PROJIMO", "REZAR_ROBAR", "CEGAR_TROPA", "CEGAR_ZONA",
    "CRIATURAS_BOSQUE", "ALMAS", "DISPARO_RAPIDO", "DISPARO_FUEGO", "DISPARO_METRALLA",
    "DISPARO_PARTHO", "ESPEJISMO_MANEJABLE", "SOLTAR_FAMILIAR_LOBO", "SOLTAR_FAMILIAR_HALCON",
    "CARGA_EMPALADORA", "MEJORIA_CENTURION_NIVEL_0", "MEJORIA_CENTURION_NIVEL_1",
    "MEJORIA_CENTURION_NIVEL_2", "MEJORIA_CENTURION_NIVEL_3", "MEJORIA_CENTURION_NIVEL_4",
    "MEJORIA_JEFE_GALO_NIVEL_0", "MEJORIA_JEFE_GALO_NIVEL_1", "MEJORIA_JEFE_GALO_NIVEL_2",
    "MEJORIA_JEFE_GALO_NIVEL_3", "MEJORIA_JEFE_GALO_NIVEL_4", "MEJORIA_GENERAL_EGIPCIO_NIVEL_0",
    "MEJORIA_GENERAL_EGIPCIO_NIVEL_1", "MEJORIA_GENERAL_EGIPCIO_NIVEL_2",
    "MEJORIA_GENERAL_EGIPCIO_NIVEL_3", "MEJORIA_GENERAL_EGIPCIO_NIVEL_4", "ATAQUE_SORPRESA",
    "VENENO", "CURACION_RAPIDA", "RANGO_REGENERACION", "MEJORIA_EXPERIENCIA_NIVEL_1",
    "MEJORIA_EXPERIENCIA_NIVEL_2", "MEJORIA_EXPERIENCIA_NIVEL_3", "DEFENSA_INFERIORIDAD",
    "ATAQUE_CABEZA", "AURA_MANA", "KIT_CURACION_EXTRA", "ACELERAR_RECUPERACION_MANA",
    "HUMO_IMPACTO",
};

}  // namespace

const char* InternarNombre(const char* nombre) {
    if (!nombre) {
        return nullptr;
    }
    for (const char* interno : kNombres) {
        if (CompararSinMayusculas(interno, nombre) == 0) {
            return interno;
        }
    }
    return nullptr;
}

int DarIndiceNombreInterno(const char* interno) {
    for (int i = 0; i < kNumNombresInternos; i++) {
        if (kNombres[i] == interno) {
            return i;
        }
    }
    return -1;
}

const char* DarNombreInterno(int indice) {
    return indice >= 0 && indice < kNumNombresInternos ? kNombres[indice] : nullptr;
}
