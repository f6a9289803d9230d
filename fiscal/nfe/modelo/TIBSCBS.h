// Grupos do item da reforma tributária: imposto seletivo (IS) e IBS/CBS. Valores em double.
#pragma once

#include "fiscal/foundation/ConversaoReforma.h"

#include <QDate>
#include <QString>

/// Imposto seletivo do item (grupo "IS").
struct TgIS
{
    // CSTIS starts at cstisNenhum and every amount at 0, so an untouched group reads as empty, and
    // a genuine zero cannot be told apart from a value never filled.
    TCSTIS CSTIS = TCSTIS::cstisNenhum;
    QString cClassTribIS;
    double vBCIS = 0;
    double pIS = 0;
    double pISEspec = 0;
    QString uTrib;
    double qTrib = 0;
    double vIS = 0;

    void Assign(const TgIS& Origem) { *this = Origem; }
};

// Holds a deferral percentage and amount. TgIBSUF, TgIBSMun and TgCBS each hold their own copy, so
// filling one never changes the others.
struct TgDif
{
    double pDif = 0;
    double vDif = 0;

    void Assign(const TgDif& Origem) { *this = Origem; }
};

struct TgDevTrib
{
    double vDevTrib = 0;

    void Assign(const TgDevTrib& Origem) { *this = Origem; }
};

// The reduction pair is kept as two separate doubles; nothing in this struct computes pAliqEfet
// from pRedAliq.
struct TgRed
{
    double pRedAliq = 0;
    double pAliqEfet = 0;

    void Assign(const TgRed& Origem) { *this = Origem; }
};

struct TgIBSUF
{
    double pIBSUF = 0;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    double vIBSUF = 0;

    void Assign(const TgIBSUF& Origem) { *this = Origem; }
};

struct TgIBSMun
{
    double pIBSMun = 0;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    double vIBSMun = 0;

    void Assign(const TgIBSMun& Origem) { *this = Origem; }
};

struct TgCBS
{
    double pCBS = 0;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    double vCBS = 0;

    void Assign(const TgCBS& Origem) { *this = Origem; }
};

struct TgTribRegular
{
    TCSTIBSCBS CSTReg = TCSTIBSCBS::cstNenhum;
    QString cClassTribReg;
    double pAliqEfetRegIBSUF = 0;
    double vTribRegIBSUF = 0;
    double pAliqEfetRegIBSMun = 0;
    double vTribRegIBSMun = 0;
    double pAliqEfetRegCBS = 0;
    double vTribRegCBS = 0;

    void Assign(const TgTribRegular& Origem) { *this = Origem; }
};

struct TgIBSCBSCredPres
{
    TcCredPres cCredPres = TcCredPres::cpNenhum;
    double pCredPres = 0;
    double vCredPres = 0;
    double vCredPresCondSus = 0;

    void Assign(const TgIBSCBSCredPres& Origem) { *this = Origem; }
};

struct TgTribCompraGov
{
    double pAliqIBSUF = 0;
    double vTribIBSUF = 0;
    double pAliqIBSMun = 0;
    double vTribIBSMun = 0;
    double pAliqCBS = 0;
    double vTribCBS = 0;

    void Assign(const TgTribCompraGov& Origem) { *this = Origem; }
};

// vIBS is a field of its own beside gIBSUF.vIBSUF and gIBSMun.vIBSMun; nothing here sums them, so
// whoever fills the group must set it.
struct TgIBSCBS
{
    double vBC = 0;
    double vIBS = 0;
    TgIBSUF gIBSUF;
    TgIBSMun gIBSMun;
    TgCBS gCBS;
    TgTribRegular gTribRegular;
    // Both credit groups share the type TgIBSCBSCredPres but are separate members, each with its
    // own cCredPres starting at cpNenhum and its own amounts at 0.
    TgIBSCBSCredPres gIBSCredPres;
    TgIBSCBSCredPres gCBSCredPres;
    TgTribCompraGov gTribCompraGov;

    void Assign(const TgIBSCBS& Origem) { *this = Origem; }
};

/// IBS/CBS monofásicos (combustíveis).
struct TgIBSCBSMono
{
    // The fields come in three parallel sets marked by suffix (none, Reten and Ret), each with a
    // quantity base, an IBS rate, a CBS rate and their values. After them come the pDif/vMonoDif
    // pairs and the two item totals.
    double qBCMono = 0;
    double adRemIBS = 0;
    double adRemCBS = 0;
    double vIBSMono = 0;
    double vCBSMono = 0;
    double qBCMonoReten = 0;
    double adRemIBSReten = 0;
    double vIBSMonoReten = 0;
    double adRemCBSReten = 0;
    double vCBSMonoReten = 0;
    double qBCMonoRet = 0;
    double adRemIBSRet = 0;
    double vIBSMonoRet = 0;
    double adRemCBSRet = 0;
    double vCBSMonoRet = 0;
    double pDifIBS = 0;
    double vIBSMonoDif = 0;
    double pDifCBS = 0;
    double vCBSMonoDif = 0;
    double vTotIBSMonoItem = 0;
    double vTotCBSMonoItem = 0;

    void Assign(const TgIBSCBSMono& Origem) { *this = Origem; }
};

struct TgTransfCred
{
    double vIBS = 0;
    double vCBS = 0;

    void Assign(const TgTransfCred& Origem) { *this = Origem; }
};

// Both fields start empty: competApur as a null QDate and tpCredPresIBSZFM at tcpNenhum.
struct TCredPresIBSZFM
{
    /// Competência de apuração (ano e mês; o dia não conta).
    QDate competApur;
    TTpCredPresIBSZFM tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpNenhum;
    double vCredPresIBSZFM = 0;

    void Assign(const TCredPresIBSZFM& Origem) { *this = Origem; }
};

// Every sub-group is a value member, so all of them always exist. Assign copies them all in one
// member-wise assignment.
struct TIBSCBS
{
    TCSTIBSCBS CST = TCSTIBSCBS::cstNenhum;
    QString cClassTrib;
    TgIBSCBS gIBSCBS;
    TgIBSCBSMono gIBSCBSMono;
    TgTransfCred gTransfCred;
    /// Base do crédito presumido da operação (gCredPresOper).
    double vBCCredPres = 0;
    TCredPresIBSZFM gCredPresIBSZFM;

    void Assign(const TIBSCBS& Origem) { *this = Origem; }
};
