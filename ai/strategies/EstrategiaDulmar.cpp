/*
 * Drives one escort tactic alongside the base strategy, whether a script handed it in or
 * Serializar created it. The flag escoltaPropia decides who frees it, so pointer and flag have to
 * change together, which SoltarEscolta does for replacement and shutdown.
 */
#include "ai/strategies/EstrategiaDulmar.h"

#include "ai/tactics/TacticaEscoltar.h"

CEstrategiaDulmar::~CEstrategiaDulmar() { End(); }

int CEstrategiaDulmar::Init(CMundo* mundo) {
    End();
    if (CEstrategia::Init(mundo, nullptr) != 0) {
        End();
        return 1;
    }
    return 0;
}

void CEstrategiaDulmar::Update() {
    CEstrategia::Update();
    if (escolta) {
        escolta->Update();
    }
}

int CEstrategiaDulmar::AnyadirTactica(CTactica* tactica, bool) {
    if (!tactica || tactica->GetName() != kNombreTacticaEscoltar) {
        return 1;
    }
    // Handing in the tactic already held must change nothing: releasing it first could free the
    // object about to be kept.
    if (tactica != escolta) {
        SoltarEscolta();
        escolta = static_cast<CTacticaEscoltar*>(tactica);
    }
    return 0;
}

void CEstrategiaDulmar::OlvidarTactica(const CTactica* tactica) {
    // An own tactic stays, since this pointer is what End later frees.
    if (tactica && tactica == escolta && !escoltaPropia) {
        escolta = nullptr;
    }
}

// The tactic goes before the brain it works with.
void CEstrategiaDulmar::End() {
    SoltarEscolta();
    CEstrategia::End();
}

void CEstrategiaDulmar::SoltarEscolta() {
    if (escoltaPropia) {
        delete escolta;
    }
    // Resetting both makes a repeated call harmless, as when the destructor runs End after an
    // explicit one.
    escolta = nullptr;
    escoltaPropia = false;
}

void CEstrategiaDulmar::IniciarCerebro() {
    CEstrategia::IniciarCerebro();
    if (escolta) {
        (void)escolta->PonerCerebro(DarCerebro());
    }
}

// A tactic read from the record is the strategy's own.
int CEstrategiaDulmar::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool presente = escolta != nullptr;
    return SerializarConParte(archivo, contexto, &presente, [&](bool cargando) {
        if (cargando) {
            escolta = new CTacticaEscoltar;
            escoltaPropia = true;
        }
        return escolta->Serialize(archivo, contexto);
    });
}

CEstrategiaDulmar* DarEstrategiaDulmar(CEstrategia* estrategia) {
    return estrategia && estrategia->GetName() == kNombreEstrategiaDulmar
               ? static_cast<CEstrategiaDulmar*>(estrategia)
               : nullptr;
}
