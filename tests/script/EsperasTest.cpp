// Waiting: a built-in that asks to wait suspends its trigger, which resumes in later passes; when
// timers fire by the script clock; waits in conditions, assignments and ifs; suspension and the
// trigger built-ins together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/ErroresScript.h"
#include "script/ProgramaScript.h"
#include "script/TriggerScript.h"
#include "tests/script/EntornoScriptPrueba.h"

namespace {

using prueba::kMainYEnd;
using Lineas = std::vector<std::string>;

class EsperasTest : public ::testing::Test {
protected:
    void TearDown() override { LimpiarErroresScript(); }

    void Empezar(const std::string& texto) {
        ASSERT_TRUE(programa.Compilar(texto)) << texto;
        programa.Comenzar();
    }
    // The pass (0 first) in which the trigger noted its nth line; -1 when it never did.
    int PasadaDeNota(size_t nota, int pasadas) {
        // Counts from this call, not from the start of the program, and stops at the first pass
        // that brings the note; nota is zero-based, so 1 asks for the second line.
        for (int i = 0; i < pasadas; i++) {
            programa.Pasada();
            if (programa.entorno->anotaciones.size() > nota) return i;
        }
        return -1;
    }
    TEstadoTrigger* Estado(const char* nombre) {
        CProgramaScript* p = programa.programa.get();
        return p->DarEstadoTrigger(p->BuscarIndiceTrigger(nombre));
    }
    const Lineas& Notas() { return programa.entorno->anotaciones; }

    prueba::CSalidaGrabada salida;
    prueba::CProgramaPrueba programa;
};

// Passes run at 66 ms per tick and read the time of the previous pass: passes 0 and 1 both read
// 0, pass n reads 66 (n - 1).
TEST_F(EsperasTest, AWaitGoesOnInTheFirstPassWhoseClockIsPastTheDurationFromTheFirstTest) {
    struct Caso {
        int duracion;
        int pasada;
    };
    // The first test only starts the timer, at clock 0, and it fires when the elapsed time is
    // strictly greater than the duration. For 1000, pass 16 reads 990 and pass 17 reads 1056; for
    // 66, pass 2 reads exactly 66 and is too early, so pass 3 goes on. Even -1 needs a second
    // test, in pass 1.
    const Caso casos[] = {{1000, 17}, {66, 3}, {65, 2}, {0, 2}, {-1, 1}};
    for (const Caso& caso : casos) {
        programa = prueba::CProgramaPrueba();
        Empezar("Var { handle t; }\n"
                "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(" +
                std::to_string(caso.duracion) + "); }\n" +
                "Trigger \"End\" [Activo] (TRUE) Do { }\n"
                "Trigger \"W\" [Activo] (TRUE) Do { Anotar(1); Wait(t); Anotar(2);"
                " DestruirTrigger(\"W\"); }\n");
        EXPECT_EQ(PasadaDeNota(1, 40), caso.pasada) << caso.duracion;
        // The first note appears once: a resumed trigger goes on at its wait and does not repeat
        // the statements before it.
        EXPECT_EQ(Notas(), (Lineas{"1.000000 ", "2.000000 "})) << caso.duracion;
    }
}

TEST_F(EsperasTest, ATimerCountsFromItsFirstTestNotFromItsCreation) {
    // Cuenta runs ahead of W in each pass, so n is 11 in pass 10, the first time W's condition
    // holds. Counted from creation, the timer would fire in pass 17 instead.
    Empezar("Var { handle t; float n; }\n"
            "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(1000); }\n"
            "Trigger \"End\" [Activo] (TRUE) Do { }\n"
            "Trigger \"Cuenta\" [Activo] (TRUE) Do { n = n + 1; }\n"
            "Trigger \"W\" [Activo] (n > 10) Do { Wait(t); Anotar(1); DestruirTrigger(\"W\"); }\n");
    // W first tests t in pass 10 (clock 594): it fires once the clock passes 1594, in pass 26.
    EXPECT_EQ(PasadaDeNota(0, 40), 26);
}

TEST_F(EsperasTest, TimersOfOneDurationFirstTestedInOnePassFireTogether) {
    Empezar("Var { handle t; handle u; }\n"
            "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(500); u = CrearTimer(500); }\n"
            "Trigger \"End\" [Activo] (TRUE) Do { }\n"
            "Trigger \"W\" [Activo] (TRUE) Do { Wait(t); Anotar(1); DestruirTrigger(\"W\"); }\n"
            "Trigger \"V\" [Activo] (TRUE) Do { Wait(u); Anotar(2); DestruirTrigger(\"V\"); }\n");
    // Pass 8 reads 462 and pass 9 reads 528, the first clock past 500.
    EXPECT_EQ(PasadaDeNota(0, 40), 9);
    EXPECT_EQ(Notas(), (Lineas{"1.000000 ", "2.000000 "}));
}

TEST_F(EsperasTest, AWaitOnATimerMadeInItsOwnStatementNeverEnds) {
    // The waiting statement is run again in each pass, so it makes a new timer whose first test
    // merely starts it; none of these timers is tested twice.
    Empezar(std::string(kMainYEnd) +
            "Trigger \"W\" [Activo] (TRUE) Do { Wait(CrearTimer(100)); Anotar(1); }\n");
    EXPECT_EQ(PasadaDeNota(0, 40), -1);
    EXPECT_EQ(Estado("W")->estado, TRIGGER_SUSPENDIDO);
}

TEST_F(EsperasTest, AWaitInAConditionOnlyAnswers) {
    Empezar("Var { handle t; }\n"
            "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(1000); }\n"
            "Trigger \"End\" [Activo] (TRUE) Do { }\n"
            "Trigger \"C\" [Activo] (Wait(t)) Do { Anotar(1); DestruirTrigger(\"C\"); }\n");
    programa.Pasadas(5);
    // A false wait in a condition leaves the trigger inactive, not suspended; the condition is
    // simply judged again in the next pass.
    EXPECT_EQ(Estado("C")->estado, TRIGGER_INACTIVO);
    EXPECT_EQ(PasadaDeNota(0, 40), 17 - 5);
}

TEST_F(EsperasTest, AWaitInAnAssignmentOrAnIfStopsTheTriggerForOnePassOnly) {
    // b starts as TRUE, so the FALSE noted shows that the assignment was completed. Each wait
    // costs one pass and is not asked again, although the timer needs until pass 17: pass 1 notes
    // b, pass 2 takes the else branch.
    Empezar("Var { handle t; bool b = TRUE; }\n"
            "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(1000); }\n"
            "Trigger \"End\" [Activo] (TRUE) Do { }\n"
            "Trigger \"A\" [Activo] (TRUE) Do { b = Wait(t); Anotar(1, b);\n"
            "  if (Wait(t)) { Anotar(2); } else { Anotar(3); }\n"
            "  Anotar(4); DestruirTrigger(\"A\"); }\n");
    programa.Pasada();
    EXPECT_TRUE(Notas().empty());
    programa.Pasada();
    EXPECT_EQ(Notas(), Lineas{"1.000000 FALSE "});
    programa.Pasada();
    EXPECT_EQ(Notas(), (Lineas{"1.000000 FALSE ", "3.000000 ", "4.000000 "}));
}

TEST_F(EsperasTest, WaitBoolPollsItsArgumentOncePerPass) {
    Empezar("Var { float n; }\n" + std::string(kMainYEnd) +
            "Trigger \"Cuenta\" [Activo] (TRUE) Do { n = n + 1; }\n"
            "Trigger \"WB\" [Activo] (TRUE) Do { WaitBool(n > 3); Anotar(n);"
            " DestruirTrigger(\"WB\"); }\n"
            "Trigger \"C\" [Activo] (WaitBool(n > 5)) Do { Anotar(n); DestruirTrigger(\"C\"); }\n");
    // n is 1 in pass 0, so WB goes on in pass 3 with 4 and C fires in pass 5 with 6.
    programa.Pasadas(8);
    EXPECT_EQ(Notas(), (Lineas{"4.000000 ", "6.000000 "}));
}

TEST_F(EsperasTest, LocalsAreZeroedForEachRunButKeptWhileSuspended) {
    Empezar(std::string(kMainYEnd) +
            "Trigger \"L\" [Activo] (TRUE) Var { float n; float m = 5; } Do {\n"
            "  n = n + 1; m = m + 1; EsperarPasadas(1); Anotar(n, m); }\n");
    // Passes 0 and 1 make up one run, 2 and 3 the next. Locals kept between runs would give 2 and
    // 7 the second time.
    programa.Pasadas(4);
    EXPECT_EQ(Notas(), (Lineas{"1.000000 6.000000 ", "1.000000 6.000000 "}));
}

TEST_F(EsperasTest, ATriggerThatDestroysItselfFinishesItsRunAndNeverRunsAgain) {
    Empezar(std::string(kMainYEnd) +
            "Trigger \"D\" [Activo] (TRUE) Do { Anotar(1); DestruirTrigger(\"D\"); Anotar(2); }\n"
            "Trigger \"S\" [Activo] (TRUE) Do { DestruirTrigger(\"S\"); EsperarPasadas(1);"
            " Anotar(3); }\n");
    // S never notes 3: being destroyed, it is not resumed after its wait, while D, which does not
    // wait, still reaches its second note.
    programa.Pasadas(4);
    EXPECT_EQ(Notas(), (Lineas{"1.000000 ", "2.000000 "}));
    EXPECT_EQ(Estado("S")->estado, TRIGGER_DESTRUIDO);
}

TEST_F(EsperasTest, ADeactivatedSuspendedTriggerResumesUntilItsRunEnds) {
    Empezar(std::string(kMainYEnd) +
            "Trigger \"S\" [Activo] (TRUE) Do { DesactivarTrigger(\"S\"); EsperarPasadas(2);"
            " Anotar(4); }\n");
    EXPECT_EQ(PasadaDeNota(0, 10), 2);
    programa.Pasadas(5);
    EXPECT_EQ(Notas(), Lineas{"4.000000 "});
    EXPECT_EQ(Estado("S")->estado, TRIGGER_INACTIVO);
}

TEST_F(EsperasTest, AMainThatWaitsDoesNotGoOn) {
    Empezar("Trigger \"Main\" [Activo] (TRUE) Do { Anotar(1); EsperarPasadas(1); Anotar(2); }\n"
            "Trigger \"End\" [Activo] (TRUE) Do { }\n");
    // Main runs once, in Comenzar, and the passes do not resume it; an ordinary trigger would go
    // on after a single pass.
    programa.Pasadas(3);
    EXPECT_EQ(Notas(), Lineas{"1.000000 "});
}

}  // namespace
