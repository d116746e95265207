/*
** HostShiftedCall: a call with the stack pointer a chosen number of bytes
** past a 16-byte boundary, as a Windows host may make it, since the 32-bit
** Windows convention promises only 4-byte alignment. Written in assembly
** because no compiler lets C code misalign its own calls.
*/
#include "host/stand_in_host.h"

#if defined(__i386__)
/* cdecl: the arguments are copied below a boundary-plus-shift stack
** pointer; the frame pointer restores the stack after the call. */
__asm__(
    ".text\n"
    ".globl _HostShiftedCall\n"
    "_HostShiftedCall:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 12(%ebp), %esi\n"
    "  movl 16(%ebp), %ecx\n"
    "  leal 0(,%ecx,4), %eax\n"
    "  movl %esp, %edi\n"
    "  subl %eax, %edi\n"
    "  subl $16, %edi\n"
    "  andl $-16, %edi\n"
    "  addl 20(%ebp), %edi\n"
    "  movl %edi, %esp\n"
    "  xorl %edx, %edx\n"
    "1:\n"
    "  cmpl %ecx, %edx\n"
    "  jae 2f\n"
    "  movl (%esi,%edx,4), %eax\n"
    "  movl %eax, (%esp,%edx,4)\n"
    "  incl %edx\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *8(%ebp)\n"
    "  leal -8(%ebp), %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebp\n"
    "  ret\n");
#elif defined(__x86_64__)
/* System V: the three arguments travel in registers, whatever the count. */
__asm__(
    ".text\n"
    ".globl HostShiftedCall\n"
    "HostShiftedCall:\n"
    "  pushq %rbp\n"
    "  movq %rsp, %rbp\n"
    "  movq %rdi, %rax\n"
    "  movq %rsi, %r10\n"
    "  andq $-16, %rsp\n"
    "  subq $16, %rsp\n"
    "  movl %ecx, %ecx\n"
    "  addq %rcx, %rsp\n"
    "  movq (%r10), %rdi\n"
    "  movq 8(%r10), %rsi\n"
    "  movq 16(%r10), %rdx\n"
    "  call *%rax\n"
    "  movq %rbp, %rsp\n"
    "  popq %rbp\n"
    "  ret\n");
#else
#error "HostShiftedCall is written for x86 only"
#endif
